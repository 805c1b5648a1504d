/*
 * Puts the cover at the top-left corner with a fixed 1024 by 750 client area, whatever the
 * screen's size.
 */
#include "windows/Unit2.h"

using namespace fw;

TBlack* Black = nullptr;

TBlack::TBlack(TApplication& application) : TForm(application) {
  PublishHandler("FormCreate", &TBlack::FormCreate);
}

void TBlack::FormCreate(TObject*) {
  SetTop(0);
  SetLeft(0);
  SetClientHeight(750);
  SetClientWidth(1024);
}
