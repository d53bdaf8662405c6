/*
 * Builds the about window at a fixed size and places its controls by hand. The constructor creates
 * them and ends with FormCreate, which fills in the version line. The links are opened by Qt
 * itself, so no slot here handles them. A double click on the date line arrives through
 * eventFilter, which calls Label1DblClick to ask the operator and have the host open a picture
 * window.
 */
#include "about_form.h"

#include "about_animation.h"
#include "operator_dialogs.h"
#include "scrolling_text.h"
#include "text_set.h"

#include "platform/message_hooks.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

#ifndef KELMOR_WEB_LINK
// Used when the build does not define its own value, as are the two defaults below.
#define KELMOR_WEB_LINK "https://kelmor.example.org/"
#endif
#ifndef KELMOR_MAIL_ADDRESS
#define KELMOR_MAIL_ADDRESS "support@kelmor.example.org"
#endif
#ifndef KELMOR_MAIL_SUBJECT
#define KELMOR_MAIL_SUBJECT "Kelmor"
#endif

namespace kelmor {
namespace {

constexpr int kClientWidth = 586;
constexpr int kClientHeight = 385;
constexpr QRect kAnimationPlace(10, 10, 260, 170);
// The panel starts 9 pixels right of the animation, which ends at 270, and leaves a margin of 10
// at the right (279 + 297 = 576 of 586) and at the bottom.
constexpr QRect kScrollingPlace(279, 10, 297, 365);

const char* const kVersionInfo = "Kelmor R3.1-PCI for RB/RC and RA";

// Our own description of the program, scrolled in the panel.
const char* const kDescription =
    "Kelmor 运动控制工作站\n\n"
    "Kelmor 是 QX820 系列四轴运动控制卡的操作软件。\n\n"
    "它可以编辑并逐行运行命令文件，在 XY 平台上执行 G 代码程序，"
    "手动控制单轴的运动、增益、限位和断点，控制坐标系插补和数字输出，"
    "并通过 PID 调节助手设置伺服增益、进行测试运动。\n\n"
    "窗口中的每一个手动操作在控制卡接受后都记录为一条命令行，"
    "一段手动工作因此可以保存为命令文件，再次运行。\n\n"
    "状态窗口每 30 毫秒读取一次控制卡，显示各轴与坐标系的状态和位置。\n\n"
    "所有测试都在模拟控制卡上进行，没有硬件也可以学习和演示。";

QLabel* linkLabel(QWidget* parent, const char* name, const QUrl& target, const QString& text) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Both values go in through one arg call, so a percent sign in the target is not taken for a
    // place marker. The shown text is escaped because the label reads it as rich text.
    label->setText(QString("<a href=\"%1\">%2</a>").arg(target.toString(), text.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(true);
    return label;
}

} // namespace

QUrl TAboutForm::webTarget() {
    return QUrl(QString::fromUtf8(KELMOR_WEB_LINK));
}

QUrl TAboutForm::mailTarget() {
    QUrl target(QString("mailto:") + QString::fromUtf8(KELMOR_MAIL_ADDRESS));
    QUrlQuery query;
    query.addQueryItem("subject", QString::fromUtf8(KELMOR_MAIL_SUBJECT));
    // The subject becomes the query of the mailto link, with the default ?subject=Kelmor.
    target.setQuery(query);
    return target;
}

TAboutForm::TAboutForm(const ToolWindowContext& context) : TToolForm(context, "AboutForm") {
    setWindowTitle(TIn("window caption", "About"));
    setFixedSize(kClientWidth, kClientHeight);

    Animate1 = new TMachineAnimation(this);
    Animate1->setGeometry(kAnimationPlace);

    Lb_VersionInfo = new QLabel(this);
    Lb_VersionInfo->setObjectName("Lb_VersionInfo");
    Lb_VersionInfo->setGeometry(10, 190, 260, 20);
    QFont bold = Lb_VersionInfo->font();
    bold.setBold(true);
    Lb_VersionInfo->setFont(bold);

    Label1 = new QLabel(T("－－－－－since 2001.9"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(10, 214, 260, 20);
    // QLabel has no signal for a double click, so the form watches the label's events.
    Label1->installEventFilter(this);

    auto* webCaption = new QLabel(T("Web site:"), this);
    webCaption->setObjectName("Label2");
    webCaption->setGeometry(10, 246, 260, 20);
    Lb_WebLink = linkLabel(this, "Lb_WebLink", webTarget(), webTarget().toString());
    Lb_WebLink->setGeometry(20, 266, 250, 20);
    auto* mailCaption = new QLabel(T("Contact:"), this);
    mailCaption->setObjectName("Label3");
    mailCaption->setGeometry(10, 292, 260, 20);
    Lb_EMailLink =
        linkLabel(this, "Lb_EMailLink", mailTarget(), QString::fromUtf8(KELMOR_MAIL_ADDRESS));
    Lb_EMailLink->setGeometry(20, 312, 250, 20);

    // The description is Chinese in both editions and therefore does not pass through T.
    ScrollingText = new TScrollingText(QString::fromUtf8(kDescription), this);
    ScrollingText->setGeometry(kScrollingPlace);

    FlatButton1 = new QPushButton(T("OK"), this);
    FlatButton1->setObjectName("FlatButton1");
    FlatButton1->setGeometry(95, 347, 90, 28);
    connect(FlatButton1, &QPushButton::clicked, this, &TAboutForm::FlatButton1Click);
    // Must come after the labels are created, since it writes to Lb_VersionInfo.
    FormCreate();
}

void TAboutForm::FormCreate() {
    Lb_VersionInfo->setText(T(kVersionInfo));
}

void TAboutForm::FormShow() {
    placeCentred();
}

void TAboutForm::FlatButton1Click() {
    accept();
}

void TAboutForm::Label1DblClick() {
    const int answer =
        operatorDialogs().messageBox(T("want to enjoy a girls show or a landscape show?"),
                                     QApplication::applicationDisplayName(),
                                     qxplatform::kMbYesNoCancel | qxplatform::kMbIconQuestion);
    // Any answer but Yes or No opens nothing.
    if (answer == qxplatform::kIdYes) {
        host().showToolWindow(ToolWindow::Girl);
    } else if (answer == qxplatform::kIdNo) {
        host().showToolWindow(ToolWindow::LandScape);
    }
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && event->type() == QEvent::MouseButtonDblClick) {
        Label1DblClick();
        // The double click ends here; other events go on to the base class.
        return true;
    }
    return TToolForm::eventFilter(watched, event);
}

ToolWindowUnit* createAboutForm(const ToolWindowContext& context) {
    return new TAboutForm(context);
}

} // namespace kelmor
