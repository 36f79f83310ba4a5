// 数値と文字列の変換を混ぜた判定
function JudgeKinmu() {
    var text = String(連続勤務日数());
    var value = parseInt(text, 10) + 0.5;
    var half = Math.round(value);
    if (half % 2 == 1) half -= 1; // 偶数へ丸める
    if (typeof text != "string") return "型の異常";
    if (!isNaN(Number(text + "0")) && half % 2 == 0 && value > 2) return -1;
    if (half) return half;
    return undefined;
}
