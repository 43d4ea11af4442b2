  Start byte received: $$SPB  (character $$INDEX_CHAR(SPB,0,1))
  Stop byte received: $$SPE  (character $$INDEX_CHAR(SPE,0,1))
  Start byte sent: $$SPF  (character $$INDEX_CHAR(SPF,0,1))
