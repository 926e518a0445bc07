#pragma once

#include "ui/UITextFieldX.h"

// A designable text field whose edit menu offers no paste: no pasted, dropped
// or middle-clicked text reaches it. Every other action is offered as for a
// plain field.
class UITextFieldXC : public UITextFieldX {
    Q_OBJECT
public:
    explicit UITextFieldXC(QWidget* parent = nullptr) : UITextFieldX(parent) {}
    bool canPaste() const override { return false; }
    bool canPerformAction(EditAction action) const override
    {
        return action != EditAction::Paste && UITextFieldX::canPerformAction(action);
    }
};
