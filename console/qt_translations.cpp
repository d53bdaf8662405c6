/*
 * Loads Qt's own catalogue for the Chinese edition and installs it, or reports failure and leaves
 * nothing behind.
 */
#include "qt_translations.h"

#include "text_set.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kelmor {
namespace {

// Qt's translations of its base module (widgets, dialogs, standard buttons).
constexpr char kQtBaseCatalogue[] = "qtbase";

} // namespace

bool installQtTranslations(QCoreApplication& application) {
    if (!isChineseEdition()) {
        return true;
    }
    // The application is the parent because installTranslator does not take ownership, and the
    // translator has to live as long as its texts are used.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), kQtBaseCatalogue, "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace kelmor
