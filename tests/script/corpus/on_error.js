// 実行時エラーを拾って判定を続ける
function ratio(a, b) {
    if (b == 0) throw new Error("0 で除算しました。");
    return a / b;
}

function JudgeKinmu() {
    var r;
    try {
        r = ratio(10, 連続勤務日数());
    } catch (e) {
        return -9;
    }
    return r < 3 ? -1 : 0;
}
