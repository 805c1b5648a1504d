#pragma once

#include "toolkit/Geometry.h"
#include "toolkit/TextSystem.h"

namespace fw::test {

// The program's labels as a 96-dpi Windows machine laid them out: each form's label, its font,
// its bounds (left, top, width, height) and its text. The text systems must measure each text at
// that size; the forms must show each label there.
struct OriginalLabel {
  const char* form;
  const char* name;
  FontSpec font;
  TRect bounds;
  const char* text;
};

inline FontSpec Times(int height, bool bold, bool italic = false) {
  return {"Times New Roman", height, bold, italic};
}

inline const OriginalLabel kOriginalLabels[] = {
    {"TitleOS", "Vnimanie", Times(27, true), TRect::FromSize(168, 16, 135, 31), "Внимание!"},
    {"TitleOS", "Label1", Times(19, true), TRect::FromSize(56, 64, 384, 22),
     "До полного удаления Вашей операционной "},
    {"TitleOS", "Label2", Times(19, true), TRect::FromSize(16, 96, 158, 22), "системы осталось"},
    {"TitleOS", "Label3", Times(19, true), TRect::FromSize(224, 96, 34, 22), "сек."},
    {"TitleOS", "time", {"Arial", 21, true}, TRect::FromSize(192, 96, 24, 24), "30"},
    {"TitleOS", "Lab1", Times(16, false), TRect::FromSize(56, 152, 159, 19),
     "Подготовка к загрузке..."},
    {"TitleOS", "Lab2", Times(16, false), TRect::FromSize(56, 152, 130, 19), "Загрузка системы..."},
    {"TitleOS", "Lab3", Times(16, false), TRect::FromSize(56, 152, 252, 19),
     "Удаление всех файлов и папок О/С..."},
    {"TitleOS", "Label4", Times(19, true), TRect::FromSize(24, 24, 374, 22),
     "Не выключайте программу, иначе все сох-"},
    {"TitleOS", "Label5", Times(19, true), TRect::FromSize(8, 48, 387, 22),
     "ранённые файлы  и  папки  на  Вашем  ком-"},
    {"TitleOS", "Label6", Times(19, true), TRect::FromSize(6, 72, 210, 22),
     "пьютере будут удалены!"},
    {"TitleOS", "Label7", Times(19, true), TRect::FromSize(14, 96, 337, 22),
     "Не предпринимайте лишних действий!"},
    {"TitlePelk", "Label1", Times(21, true), TRect::FromSize(136, 24, 125, 24), "Поздравляю!"},
    {"TitlePelk", "Label2", Times(19, true), TRect::FromSize(24, 64, 371, 22),
     "Вы клюнули на удочку программиста. Те-"},
    {"TitlePelk", "Label3", Times(19, true), TRect::FromSize(8, 88, 384, 22),
     "перь, надеюсь, Вы больше не будете откры-"},
    {"TitlePelk", "Label4", Times(19, true), TRect::FromSize(8, 112, 203, 22),
     "вать то, чего не знаете."},
    {"TitlePelk", "Label5", Times(15, true), TRect::FromSize(8, 248, 158, 17),
     "http://www.example.org/"},
    {"TitlePelk", "Label6", Times(19, false), TRect::FromSize(16, 160, 373, 21),
     "Свои предложения, пожелания или замечания"},
    {"TitlePelk", "Label7", Times(19, false), TRect::FromSize(0, 184, 237, 21),
     "просьба отправлять на e-mail:"},
    {"TitlePelk", "Label8", Times(19, true, true), TRect::FromSize(256, 184, 120, 22),
     " mail@host.test"},
    {"TitlePelk", "Label9", Times(21, true, true), TRect::FromSize(240, 128, 67, 24), "Удачи!"},
};

}  // namespace fw::test
