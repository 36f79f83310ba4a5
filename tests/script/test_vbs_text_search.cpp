// The library's text searches against Qt's own, over every short text of a
// small alphabet, where repeats and overlaps are common.

#include <gtest/gtest.h>

#include "script/vbs_text_search.h"

namespace {

using script::vbs::findLastText;
using script::vbs::findText;

// Every text of up to `maxLength` characters over `alphabet`.
std::vector<QString> allTexts(const QString& alphabet, int maxLength) {
  // The list is its own work queue: each text shorter than the limit appends its extensions behind
  // it, so lengths never decrease. The loop goes by index because push_back may move the elements.
  // Three letters up to length 2 give 1 + 3 + 9 = 13 texts.
  std::vector<QString> out{QString()};
  for (size_t from = 0; from < out.size(); ++from)
    if (out[from].size() < maxLength)
      for (QChar c : alphabet) out.push_back(out[from] + c);
  return out;
}

class TextSearch : public testing::TestWithParam<Qt::CaseSensitivity> {};

TEST_P(TextSearch, FindsWhatQtFinds) {
  const Qt::CaseSensitivity cs = GetParam();
  const std::vector<QString> texts = allTexts(QStringLiteral("abA"), 7);
  const std::vector<QString> needles = allTexts(QStringLiteral("abA"), 4);
  for (const QString& text : texts) {
    for (const QString& needle : needles) {
      // Includes the position just past the end, where an empty needle still matches.
      for (qsizetype from = 0; from <= text.size(); ++from) {
        ASSERT_EQ(findText(text, needle, from, cs), text.indexOf(needle, from, cs))
            << text.toStdString() << " / " << needle.toStdString() << " from " << from;
        // The last start at which the needle still ends by `from`. When that is negative the
        // expected answer is -1 without asking Qt, whose lastIndexOf counts negative positions
        // from the end.
        const qsizetype last = from - needle.size();
        const qsizetype expected = last < 0 ? -1 : text.lastIndexOf(needle, last, cs);
        ASSERT_EQ(findLastText(text, needle, last, cs), expected)
            << text.toStdString() << " / " << needle.toStdString() << " last " << last;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothCases, TextSearch,
                         testing::Values(Qt::CaseSensitive, Qt::CaseInsensitive),
                         [](const testing::TestParamInfo<Qt::CaseSensitivity>& info) {
                           // Becomes part of the test name, which may not contain spaces.
                           return info.param == Qt::CaseSensitive ? std::string("CaseSensitive")
                                                                  : std::string("CaseIgnored");
                         });

}  // namespace
