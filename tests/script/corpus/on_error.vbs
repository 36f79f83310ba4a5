Option Explicit
' 実行時エラーを拾って判定を続ける
Function Ratio(a, b)
    Ratio = a / b
End Function

Function JudgeKinmu()
    Dim r
    On Error Resume Next
    r = Ratio(10, 連続勤務日数())
    If Err.Number = 11 Then
        Err.Clear
        JudgeKinmu = -9
        Exit Function
    End If
    On Error GoTo 0
    If r < 3 Then JudgeKinmu = -1 Else JudgeKinmu = 0
End Function
