Option Explicit
' 土日の夜勤 (勤務番号 3) は不可、それ以外は可
Function IsWeekend(ByVal d)
    IsWeekend = (d = vbSunday Or d = vbSaturday)
End Function

Function JudgeKinmu()  '勤務可能判定
    Dim 曜, 勤務
    曜 = 曜日()
    勤務 = 勤務番号()
    If IsWeekend(曜) And 勤務 = 3 Then
        JudgeKinmu = -1
    Else
        JudgeKinmu = 0
    End If
End Function
