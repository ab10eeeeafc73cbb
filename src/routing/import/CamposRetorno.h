#pragma once
#include <QString>
#include <QStringView>

namespace kavro::routing {

// The text of a return file's field without the blanks and control characters around it
// (a planner may pad fields with blanks or leave tabs and stray CRs behind).
QString aparado(QStringView texto);

}  // namespace kavro::routing
