Option Explicit
' 数値と文字列の変換を混ぜた判定
Function JudgeKinmu()
    Dim text, value, half
    text = CStr(連続勤務日数())
    value = CInt(text) + 0.5
    half = CLng(value)
    If TypeName(text) <> "String" Or TypeName(half) <> "Long" Then
        JudgeKinmu = "型の異常"
    ElseIf IsNumeric(text & "0") And half Mod 2 = 0 And value > "2" Then
        JudgeKinmu = -1
    ElseIf CBool(half) Then
        JudgeKinmu = half
    Else
        JudgeKinmu = Empty
    End If
End Function
