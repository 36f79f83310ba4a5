#pragma once
// Qt's own dialogs (standard message boxes, file dialogs, input boxes) in
// Japanese through Qt's own translation of them.

class QTranslator;

namespace qtui {

// Installs qtbase_ja from Qt's translations folder; the translator, owned by
// the application, or nullptr when the file is missing (the dialogs then
// stay in English).
QTranslator* installQtJapanese();

}  // namespace qtui
