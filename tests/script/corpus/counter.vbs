Option Explicit
' 追加されるたびに上から実行される部分で数える
Dim 呼出回数
呼出回数 = 呼出回数 + 1

Function JudgeKinmu()
    If 呼出回数 Mod 2 = 0 Then
        JudgeKinmu = -1
    Else
        JudgeKinmu = 呼出回数
    End If
End Function
