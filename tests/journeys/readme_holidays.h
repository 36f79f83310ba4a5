#pragma once
// The holidays of the file 祝日.txt that the test of the README's ward puts
// beside the program, "yyyy/mm/dd<TAB>name" a line, as a spreadsheet saves
// them: those of 2026 and of the first months of 2027.

namespace journey {

inline const char* const kReadmeHolidays[] = {
    "2026/01/01\t元日",         "2026/01/12\t成人の日",   "2026/02/11\t建国記念の日",
    "2026/02/23\t天皇誕生日",   "2026/03/20\t春分の日",   "2026/04/29\t昭和の日",
    "2026/05/03\t憲法記念日",   "2026/05/04\tみどりの日", "2026/05/05\tこどもの日",
    "2026/05/06\t振替休日",     "2026/07/20\t海の日",     "2026/08/11\t山の日",
    "2026/09/21\t敬老の日",     "2026/09/22\t国民の休日", "2026/09/23\t秋分の日",
    "2026/10/12\tスポーツの日", "2026/11/03\t文化の日",   "2026/11/23\t勤労感謝の日",
    "2027/01/01\t元日",         "2027/01/11\t成人の日",   "2027/02/11\t建国記念の日",
    "2027/02/23\t天皇誕生日"};

}  // namespace journey
