// TAXI: the taxi light switch (black backing 13648, shared by the five light switches).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement taxi_background =
    make_static(13648, {0, 0}, &gauge_taxi, 0x3, nullptr);

Element* const taxi_elements[] = {&taxi_background.head, nullptr};

constinit MouseRect taxi_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_taxi = gauge_header("TAXI", taxi_elements, 64, taxi_rects, nullptr);
