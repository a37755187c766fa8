#pragma once

// The scripted session shared by the session generator and the session floor: one value per
// line, LF line ends. A problem-number line is decimal digits. An answer line holds the
// answer's text; a wrong answer is written with one blank in front (free-form input skips it),
// so that the floor knows the verdict without converting the number. The session ends with a
// line holding 0.
