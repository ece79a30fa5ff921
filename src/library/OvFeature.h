#pragma once

// A library element (folder, picture, widget, tool ...), held by value.
// Not done yet: its fields and operations come with the library browser.
class OvFeature
{
};
