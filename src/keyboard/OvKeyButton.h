#pragma once

#include "keyboard/OvKeyboardButton.h"

struct OvKeyDefinition;

// A character key: shows and types one key record of the chosen layout.
class OvKeyButton : public OvKeyboardButton
{
    Q_OBJECT

public:
    explicit OvKeyButton(OvKeyboardPalette *keyboard);

    void setKeyDefinition(const OvKeyDefinition *keyDefinition);
    const OvKeyDefinition *keyDefinition() const { return mKeyDefinition; }

protected:
    void onPress() override;
    void paintContent(QPainter &painter) override;

private:
    const OvKeyDefinition *mKeyDefinition = nullptr;
};
