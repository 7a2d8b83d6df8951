import { Inflate, strFromU8, strToU8, zipSync } from "fflate";

Object.assign(window, { fflate: { Inflate, strFromU8, strToU8, zipSync } });
