QX_SetKp($FFFF)
