Option Explicit
function JudgeKinmu()  '勤務可能判定

'--- スクリプト開始  ---


	'ここにスクリプトを記述します。


'--- スクリプト終わり --

end function
