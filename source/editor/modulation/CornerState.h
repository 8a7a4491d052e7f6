#pragma once

// What a modulation corner shows during the assignment flow.
enum class CornerState : int
{
    idle = 0,    // no flow: the corner rests
    assigned,    // the corner the parameter in question already belongs to
    hover,       // the pointer is over a modulatable parameter: the corner offers an assignment
    drag,        // a parameter is dragged and may be dropped here; also every corner while another's panel is open
    highlighted, // the drag is over this corner's target; also the corner whose panel is open
};
