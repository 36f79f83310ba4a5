var 日勤上限 = 5, 夜勤上限 = 2;

function limit(shift) {
    switch (shift) {
        case 1:
        case 2:
            return 日勤上限;
        case 3:
            return 夜勤上限;
        default:
            return 0;
    }
}

function JudgeKinmu() {
    var lim = limit(勤務番号());
    if (lim == 0) return 0;
    else if (連続勤務日数() > lim) return -1;
    else return 1;
}
