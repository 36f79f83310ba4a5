Option Explicit
' 禁止する勤務の一覧に入っていれば不可。連続日数は 2 日ごとに数える。
Function Forbidden(ByVal shift)
    Dim item
    Forbidden = False
    For Each item In Split("4,5, 6", ",")
        If CInt(Trim(item)) = shift Then Forbidden = True : Exit For
    Next
End Function

Function JudgeKinmu()
    Dim i, n, total
    If Forbidden(勤務番号()) Then
        JudgeKinmu = -1
        Exit Function
    End If
    n = 0
    For i = 連続勤務日数() To 1 Step -2
        n = n + 1
    Next
    total = 0
    Do While total < 10
        total = total + n + 1
    Loop
    i = 0
    Do
        i = i + 1
    Loop Until i >= 3
    While i > 0
        i = i - 1
    Wend
    JudgeKinmu = total * 100 + n
End Function
