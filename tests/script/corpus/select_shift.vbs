Option Explicit
Const 日勤上限 = 5
Const 夜勤上限 = 2

Function Limit(shift)
    Select Case shift
        Case 1, 2
            Limit = 日勤上限
        Case 3
            Limit = 夜勤上限
        Case Else
            Limit = 0
    End Select
End Function

function JudgeKinmu()
    Dim lim
    lim = Limit(勤務番号())
    If lim = 0 Then
        JudgeKinmu = 0
    ElseIf 連続勤務日数() > lim Then
        JudgeKinmu = -1
    Else : JudgeKinmu = 1
    End If
end function
