#pragma once
// The card carousel dialog's layout, registered as the template
// "CarouselDialog": a dimmed backdrop, a paged scroll area over the whole
// dialog whose content lays the cards out in a row, previous and next
// buttons along the bottom and a close button at the top right.

namespace Quorvel::Common::Views {

class CarouselTemplates {
public:
    static constexpr const char* CAROUSEL_DIALOG = "CarouselDialog";

    static void Register();
};

}  // namespace Quorvel::Common::Views
