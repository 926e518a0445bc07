#pragma once

namespace platform {

class PickerView;

// How many wheels (components) a picker has and how many rows each holds,
// answered by the screen that fills it. The picker holds its data source
// without owning it.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource();

    virtual int numberOfComponentsInPickerView(PickerView& pickerView) = 0;
    virtual int numberOfRowsInComponent(PickerView& pickerView, int component) = 0;

protected:
    PickerViewDataSource() = default;
    PickerViewDataSource(const PickerViewDataSource& other) = default;
    PickerViewDataSource& operator=(const PickerViewDataSource& other) = default;
};

} // namespace platform
