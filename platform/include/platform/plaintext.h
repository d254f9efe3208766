// Labels and other text widgets show plain text always: texts come from files.
#pragma once

#include <QLabel>

namespace plat {

// A label that never interprets its text as rich text.
class PlainLabel : public QLabel {
    Q_OBJECT
public:
    explicit PlainLabel(QWidget* parent = nullptr);
    explicit PlainLabel(const QString& text, QWidget* parent = nullptr);
};

// Makes an existing label plain.
void MakePlain(QLabel* label);

} // namespace plat
