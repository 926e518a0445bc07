#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace platform {

class PickerView;

// What a picker's rows say and what happens when the user settles on one,
// answered by the screen. Every answer has a default.
class PickerViewDelegate {
public:
    // A row's title with its own text colour.
    struct AttributedTitle {
        QString text;
        QColor foregroundColor;
    };

    virtual ~PickerViewDelegate();

    // The plain title of a row; empty by default.
    virtual QString titleForRow(PickerView& pickerView, int row, int component);
    // A coloured title; when given it is shown instead of the plain one.
    virtual std::optional<AttributedTitle> attributedTitleForRow(PickerView& pickerView, int row, int component);
    // The user chose a row: a turn of the wheel came to rest on it, a tap,
    // a key or an assistive technology's press. Never called for selectRow().
    virtual void didSelectRow(PickerView& pickerView, int row, int component);

protected:
    PickerViewDelegate() = default;
    PickerViewDelegate(const PickerViewDelegate& other) = default;
    PickerViewDelegate& operator=(const PickerViewDelegate& other) = default;
};

} // namespace platform
