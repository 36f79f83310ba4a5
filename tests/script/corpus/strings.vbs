Option Explicit
' 勤務名の文字列を組み立てて比較する
Function ShiftName(n)
    Select Case n
        Case 1: ShiftName = "日勤"
        Case 2: ShiftName = "早番"
        Case 3: ShiftName = "夜勤"
        Case Else: ShiftName = ""
    End Select
End Function

Function JudgeKinmu()
    Dim name, code
    name = ShiftName(勤務番号())
    code = "ID-" & Right("000" & ID番号(), 3)
    If name = "" Then
        JudgeKinmu = 0
    ElseIf Left(name, 1) = "夜" And InStr(1, code, "id-0", vbTextCompare) = 1 Then
        JudgeKinmu = -1
    ElseIf StrComp(name, "日勤") = 0 And Len(code) = 6 And UCase("ok") = "OK" Then
        JudgeKinmu = 1
    Else
        JudgeKinmu = 2
    End If
End Function
