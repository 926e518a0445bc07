/*
 * Gives the delegate its defaults: an empty plain title, no coloured title, and nothing done when
 * the user chooses a row.
 */
#include "platform/qt/views/PickerViewDelegate.h"

namespace platform {

PickerViewDelegate::~PickerViewDelegate() = default;

QString PickerViewDelegate::titleForRow(PickerView&, int, int)
{
    return {};
}

std::optional<PickerViewDelegate::AttributedTitle> PickerViewDelegate::attributedTitleForRow(PickerView&, int, int)
{
    return std::nullopt;
}

void PickerViewDelegate::didSelectRow(PickerView&, int, int) {}

} // namespace platform
