// 禁止する勤務の一覧に入っていれば不可。連続日数は 2 日ごとに数える。
function forbidden(shift) {
    var list = "4,5, 6".split(",");
    for (var k in list) {
        if (parseInt(list[k], 10) === shift) return true;
    }
    return false;
}

function JudgeKinmu() {
    if (forbidden(勤務番号())) return -1;
    var n = 0;
    for (var i = 連続勤務日数(); i >= 1; i -= 2) n++;
    var total = 0;
    while (total < 10) total += n + 1;
    i = 0;
    do { i++; } while (i < 3);
    return total * 100 + n;
}
