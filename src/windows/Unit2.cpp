/*
 * Defines the dark cover, which FormCreate pins to the screen's top-left corner with a client area
 * of 1024 by 750.
 */
#include "windows/Unit2.h"

#include "windows/Resources.h"

using namespace fw;

TBlack* Black = nullptr;

LayoutText TBlack::Layout() { return {"Unit2.layout", EmbeddedResource("Unit2.layout")}; }

TBlack::TBlack(TApplication& application) : TForm(application) {
  PublishHandler("FormCreate", &TBlack::FormCreate);
}

void TBlack::FormCreate(TObject*) {
  SetTop(0);
  SetLeft(0);
  SetClientHeight(750);
  SetClientWidth(1024);
}
