/*
 * Defines the data source's virtual destructor out of line; nothing else lives here.
 */
#include "platform/qt/views/PickerViewDataSource.h"

namespace platform {

PickerViewDataSource::~PickerViewDataSource() = default;

} // namespace platform
