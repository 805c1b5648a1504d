#include "windows/Unit3.h"

#include "windows/Resources.h"

using namespace fw;

TTitlePelk* TitlePelk = nullptr;

LayoutText TTitlePelk::Layout() { return {"Unit3.layout", EmbeddedResource("Unit3.layout")}; }

TTitlePelk::TTitlePelk(TApplication& application) : TForm(application) {
  PublishField("BitBtn1", BitBtn1);
  PublishField("Label1", Label1);
  PublishField("Label2", Label2);
  PublishField("Label3", Label3);
  PublishField("Label4", Label4);
  PublishField("Label5", Label5);
  PublishField("Label6", Label6);
  PublishField("Label7", Label7);
  PublishField("Label8", Label8);
  PublishField("Label9", Label9);
  PublishHandler("BitBtn1Click", &TTitlePelk::BitBtn1Click);
  PublishHandler("Label2Click", &TTitlePelk::Label2Click);
  PublishHandler("FormClose", &TTitlePelk::FormClose);
}

void TTitlePelk::BitBtn1Click(TObject*) { Close(); }

void TTitlePelk::Label2Click(TObject*) {
  SetTop(214);
  SetLeft(305);
}

// The reveal is the end of the show: once it is dismissed nothing could ever be seen again, so the
// program ends rather than run on invisibly.
void TTitlePelk::FormClose(TObject*) { Application().Terminate(); }
