// 土日の夜勤 (勤務番号 3) は不可、それ以外は可
function isWeekend(d) {
    return d == 1 || d == 7;
}

function JudgeKinmu(){ // 勤務可能判定
    var 曜 = 曜日();
    var 勤務 = 勤務番号();
    if (isWeekend(曜) && 勤務 === 3) {
        return -1;
    }
    return 0;
}
