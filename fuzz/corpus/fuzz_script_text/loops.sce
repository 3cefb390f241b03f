$i = 0;
while($i < 5){
  $i += 1;
  if($i == 3){ $s = $s$s; }
}
switch($i){ case 5: Wait(1); }
F(){ return; }
call(F);
goto(L);
L:
