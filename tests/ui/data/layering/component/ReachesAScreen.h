// A widget that reaches a screen: the layering check must refuse this folder.
#include "screens/MainMenuView.h"
