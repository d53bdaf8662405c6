/*
 * Builds the result in one left-to-right pass over the format, so a "%" inside an inserted value
 * is never taken for a placeholder.
 */
#include "text_format.h"

namespace kelmor {

QString fillPlaceholders(const QString& format, std::initializer_list<QString> values) {
    QString filled;
    filled.reserve(format.size() + 32);
    auto next = values.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            filled += c;
            continue;
        }
        const QChar kind = format[i + 1];
        if (kind == '%') {
            filled += '%';
            ++i;
        } else if (kind.isLetter() && next != values.end()) {
            filled += *next++;
            ++i;
        } else {
            // Only the "%" is copied and the next pass handles what follows: "%5d" stays "%5d" and
            // uses up no value.
            filled += c;
        }
    }
    return filled;
}

} // namespace kelmor
