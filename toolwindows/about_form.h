// The about window: the version, our animation, the web and mail links (targets are build
// settings), a scrolling description, and, on a double click of the date line, the entry to
// the two picture windows.
#pragma once

#include "tool_form.h"

#include <QUrl>

class QLabel;
class QPushButton;

namespace kelmor {

class TMachineAnimation;
class TScrollingText;

class TAboutForm final : public TToolForm {
    Q_OBJECT
public:
    explicit TAboutForm(const ToolWindowContext& context);

    bool showsModally() const override { return true; }
    // Where the two links lead (the build settings KELMOR_WEB_LINK, KELMOR_MAIL_ADDRESS and
    // KELMOR_MAIL_SUBJECT).
    static QUrl webTarget();
    static QUrl mailTarget();

public slots:
    void FlatButton1Click();
    // Asks which picture window to show: Yes the first, No the second, Cancel none.
    void Label1DblClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    TMachineAnimation* Animate1;
    QLabel* Lb_VersionInfo;
    QLabel* Label1;
    QLabel* Lb_WebLink;
    QLabel* Lb_EMailLink;
    TScrollingText* ScrollingText;
    QPushButton* FlatButton1;
};

} // namespace kelmor
