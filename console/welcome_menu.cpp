/*
 * Paints a gradient band with a rotated caption over the left edge of an ordinary QMenu. The
 * constructor reserves the band's width as a contents margin, and sizing and painting measure with
 * the same bold font, so that the caption fits the band.
 */
#include "welcome_menu.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace {
// Space around the rotated caption inside the band.
constexpr int kBandPadding = 4;
// Colours of the band from its bottom to its top.
const QColor kBandBottom(0, 32, 96);
const QColor kBandTop(64, 128, 224);
} // namespace

TWelcomeMenu::TWelcomeMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {
    setContentsMargins(bandWidth(), 0, 0, 0);
}

namespace {
QFont captionFont(const QFont& menuFont) {
    QFont caption = menuFont;
    caption.setBold(true);
    return caption;
}
} // namespace

int TWelcomeMenu::bandWidth() const {
    // The padding counts on both sides: a font height of 16 gives a band of 24 pixels.
    return QFontMetrics(captionFont(font())).height() + 2 * kBandPadding;
}

int TWelcomeMenu::captionLength() const {
    return QFontMetrics(captionFont(font())).horizontalAdvance(QString::fromLatin1(kCaption)) +
           2 * kBandPadding;
}

QSize TWelcomeMenu::sizeHint() const {
    QSize size = QMenu::sizeHint();
    size.setHeight(std::max(size.height(), captionLength()));
    return size;
}

void TWelcomeMenu::paintEvent(QPaintEvent* event) {
    // The menu paints itself first; the band would otherwise be painted over.
    QMenu::paintEvent(event);
    QPainter painter(this);
    const QRect band(0, 0, bandWidth(), height());
    QLinearGradient gradient(band.bottomLeft(), band.topLeft());
    gradient.setColorAt(0, kBandBottom);
    gradient.setColorAt(1, kBandTop);
    painter.fillRect(band, gradient);

    // The caption reads upwards from the band's bottom end.
    painter.setFont(captionFont(font()));
    painter.setPen(Qt::white);
    painter.translate(band.left(), band.bottom());
    // After this turn x runs up the screen and y to the right, so the text rectangle's width is
    // taken from the band's height.
    painter.rotate(-90);
    const QRect rotated(kBandPadding, 0, band.height() - 2 * kBandPadding, band.width());
    painter.drawText(rotated, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kCaption));
}
