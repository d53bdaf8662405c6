// Qt's own texts (standard buttons such as OK, Yes, No, Cancel, and the file dialogs) in the
// edition's language: the Chinese edition loads Qt's Chinese translations.
#pragma once

#include <QCoreApplication>

namespace kelmor {

// Installs the edition's Qt translations into the application; true when the edition needs
// none or they were found (the English edition's are Qt's own texts).
bool installQtTranslations(QCoreApplication& application);

} // namespace kelmor
