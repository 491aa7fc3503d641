#pragma once

#include <QPushButton>

namespace riq {

// A push button of a page, with the object name by which the window and its tests find it.
inline QPushButton* Knopf(const QString& text, QWidget* eltern, const char* name)
{
    auto* knopf = new QPushButton(text, eltern);
    knopf->setObjectName(name);
    return knopf;
}

} // namespace riq
