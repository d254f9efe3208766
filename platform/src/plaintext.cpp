// Labels that show their text as it is, never as rich text.
#include "platform/plaintext.h"

namespace plat {

PlainLabel::PlainLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

PlainLabel::PlainLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

void MakePlain(QLabel* label) {
    if (label) label->setTextFormat(Qt::PlainText);
}

} // namespace plat
