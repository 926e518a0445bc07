#pragma once

#include "ui/UITextFieldX.h"

// A designable text field whose edit menu offers no paste.
class UITextFieldXC : public UITextFieldX {
    Q_OBJECT
public:
    explicit UITextFieldXC(QWidget* parent = nullptr) : UITextFieldX(parent) {}
    bool canPaste() const override { return false; }
};
