#pragma once
// The empty root of the program's one-instance classes (CSingleton derives from it): no data and no
// virtual functions, so it adds nothing to an object.

class CNullObject
{
};
