// Feeds arbitrary bytes to the VBScript lexer and parser: any text must end
// in a program or a compile error, never in a crash, a hang or a leak.

#include <cstddef>
#include <cstdint>

#include "script/vbs_errors.h"
#include "script/vbs_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString source =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    script::vbs::parse(source);
  } catch (const script::vbs::CompileError&) {
  }
  return 0;
}
