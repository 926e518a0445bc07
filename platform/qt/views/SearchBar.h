#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace platform {

// A search field above a list: a rounded line edit with a search icon, a
// placeholder and a clear button. Every change of its text is reported, typed,
// pasted, cleared or set by code alike, so whoever filters by it always
// filters by the text shown.
class SearchBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder)
public:
    explicit SearchBar(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    // Also the field's accessible name, so a screen reader says what it searches.
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);

    // The field the user types into; the bar hands its focus there.
    QLineEdit* textField() const { return m_field; }

signals:
    void textDidChange(const QString& text);

private:
    QLineEdit* m_field;
};

} // namespace platform
