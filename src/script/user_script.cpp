#include "script/user_script.h"

namespace script {

QString RunUserScript(int32_t, int32_t, int, int32_t, vb::Variant* rawResult, QString&) {
  if (rawResult) *rawResult = QString();
  return QString();
}

}  // namespace script
