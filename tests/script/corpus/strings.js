// 勤務名の文字列を組み立てて比較する
function shiftName(n) {
    return ["", "日勤", "早番", "夜勤"][n] || "";
}

function JudgeKinmu() {
    var name = shiftName(勤務番号());
    var code = "ID-" + ("000" + ID番号()).slice(-3);
    if (name == "") return 0;
    if (name.charAt(0) == "夜" && code.toLowerCase().indexOf("id-0") == 0) return -1;
    if (name == "日勤" && code.length == 6 && "ok".toUpperCase() == "OK") return 1;
    return 2;
}
