/*
 * Defines TDButton's constructor, which only passes the parent on.
 */
#include "widgets/tdbutton.h"

TDButton::TDButton(QWidget* parent) : TDButtonCustom(parent) {}
