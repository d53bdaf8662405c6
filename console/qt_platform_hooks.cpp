/*
 * Gives the platform layer two callbacks, one for boxes and one for pumping events, and takes them
 * back by installing empty ones.
 */
#include "qt_platform_hooks.h"

#include "operator_dialogs.h"

#include "platform/message_hooks.h"

#include <QCoreApplication>
#include <QString>

namespace kelmor {

void installQtPlatformHooks() {
    qxplatform::installMessageBoxHook(
        [](const std::string& text, const std::string& caption, unsigned flags) {
            // The dialogs are looked up for each box, so dialogs installed after this hook are
            // used too.
            return operatorDialogs().messageBox(QString::fromStdString(text),
                                                QString::fromStdString(caption), flags);
        });
    qxplatform::installMessagePumpHook([] {
        QCoreApplication::processEvents();
        // Qt ends its loop through QCoreApplication::quit, not a queued quit message.
        return false;
    });
}

void removeQtPlatformHooks() {
    qxplatform::installMessageBoxHook({});
    qxplatform::installMessagePumpHook({});
}

} // namespace kelmor
